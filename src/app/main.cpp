#include <cstdio>

int main()
{
    std::printf("Orvia %s\n", ORVIA_VERSION_STRING);
    return 0;
}
