#include "plugins/itv/ITVEventSender.h"

#include "platform/log/Logger.h"

#include <QString>

#include <algorithm>

namespace orvia::plugins {

namespace {

constexpr int kITVLogLevelError = 7;

void ITVSendLog(const char* text)
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(kITVLogLevelError, "Main", "%s", text);
}

} // namespace

bool ParseITVTargetPort(const std::string& text, uint16_t* port)
{
    bool ok = false;
    const uint value = QString::fromStdString(text).trimmed().toUInt(&ok, 10);
    if (!ok || value == 0 || value > UINT16_MAX)
        return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

CITVEventSender::~CITVEventSender() = default;

bool CITVEventSender::Send(const ITVMessageBlock& block)
{
    RetireSocket();
    m_pending = block;
    if (!ParseITVTargetPort(m_pending.targetPort, &m_port)) {
        ITVSendLog("ITV event not sent: the target port is no port number");
        m_pending = ITVMessageBlock();
        return false;
    }
    if (!TextRemains())
        return true;
    return ConnectNext();
}

bool CITVEventSender::ConnectNext()
{
    m_socket = std::make_unique<CClientSocket>(this);
    if (!m_socket->Connect(QString::fromStdString(m_pending.targetAddress), m_port)) {
        ITVSendLog("ITV event not sent: the target address is no IP address");
        m_socket.reset();
        m_pending = ITVMessageBlock();
        return false;
    }
    return true;
}

void CITVEventSender::OnSocketConnected()
{
    std::string text;
    if (!m_socket || m_socket->IsConnected() == 0 || !TakeNextText(&text))
        return;
    // The text and its terminating zero byte.
    QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    bytes.append('\0');
    if (!m_socket->Send(bytes))
        ITVSendLog("ITV event text not sent: the connection refused it");
    RetireSocket();
    if (TextRemains())
        ConnectNext();
}

bool CITVEventSender::TakeNextText(std::string* text)
{
    for (std::string* next : {&m_pending.prefix, &m_pending.document, &m_pending.suffix}) {
        if (!next->empty()) {
            *text = std::move(*next);
            next->clear();
            return true;
        }
    }
    return false;
}

bool CITVEventSender::TextRemains() const
{
    return !m_pending.prefix.empty() || !m_pending.document.empty() || !m_pending.suffix.empty();
}

void CITVEventSender::RetireSocket()
{
    m_closing.erase(std::remove_if(m_closing.begin(), m_closing.end(),
                                   [](const std::unique_ptr<CClientSocket>& socket) { return socket->IsClosed(); }),
                    m_closing.end());
    if (!m_socket)
        return;
    m_socket->SetOwner(nullptr);
    m_socket->Close();
    if (!m_socket->IsClosed())
        m_closing.push_back(std::move(m_socket));
    m_socket.reset();
}

} // namespace orvia::plugins
