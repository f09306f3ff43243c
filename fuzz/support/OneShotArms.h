// The one-shot handlers of the client: a reply that only a request expects has its handler registered
// by that request and removed by the reply. Before a dispatch target feeds such a reply, it arms the
// handler as the request would, so that the reply reaches its code.
#pragma once

#include <string>

namespace fuzzworld {

// Arms the handler of reply type `typeName` ("qv.rsp_login") when it has none and a request arms it;
// false when the type has no arming request here.
bool armOneShot(const std::string& typeName);

}  // namespace fuzzworld
