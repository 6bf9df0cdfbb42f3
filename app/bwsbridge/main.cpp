// bwsbridge: brix's way to the Access .bws. Windows ships the Jet driver
// only as a 32-bit library and brix is a 64-bit program, so the database
// work runs here, in a small 32-bit process that brix talks to over its
// standard input and output (see BridgeProtocol.h). It ends when its input
// closes.

#include "bridge/BridgeProtocol.h"
#include "bridge/BridgeServer.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

bool readExactly(void *buffer, size_t n)
{
    return n == 0 || std::fread(buffer, 1, n, stdin) == n;
}

bool writeFrame(const std::string &payload)
{
    const auto n = uint32_t(payload.size());
    const unsigned char head[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    return std::fwrite(head, 1, 4, stdout) == 4 && std::fwrite(payload.data(), 1, payload.size(), stdout) == payload.size()
        && std::fflush(stdout) == 0;
}

} // namespace

int main()
{
#ifdef _WIN32
    // Text mode would turn every byte 10 of a frame into 13 10.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    bridge::BridgeServer server;
    std::string request;
    for (;;) {
        unsigned char head[4];
        if (!readExactly(head, 4))
            return 0; // brix closed the pipe: the work is done
        const uint32_t n = bridge::frameLength(head);
        if (n == 0 || n > bridge::MaxFrameBytes)
            return 2; // not brix on the other end; nothing sensible to answer
        request.resize(n);
        if (!readExactly(request.data(), n))
            return 2;
        if (!writeFrame(server.handle(request)))
            return 3;
    }
}
