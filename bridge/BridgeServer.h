#pragma once

// The bridge's side of the protocol: one request in, one reply out. The I/O
// loop around it lives in main.cpp.

#include "bridge/OdbcSession.h"

#include <memory>
#include <string>
#include <string_view>

namespace bridge {

class BridgeServer
{
public:
    BridgeServer();
    ~BridgeServer();

    // The reply (without its length) to one request (without its length).
    // The reply's storage is kept from request to request, so that a large
    // reply does not cost fresh memory every time.
    const std::string &handle(std::string_view request);

private:
    std::unique_ptr<OdbcSession> m_session;
    Writer m_reply;
};

} // namespace bridge
