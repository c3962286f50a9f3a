#include "media/service/MediaServiceMain.h"

int main(int argc, char** argv)
{
    return orvia::RunMediaService(argc, argv);
}
