// A frame as the server sends it (no cipher), for feeding the client's decoder from tests.
#pragma once

#include "core/GameFrameWriter.h"

#include <google/protobuf/message_lite.h>

#include <string>
#include <vector>

namespace coretest {

inline std::string serverFrame(const google::protobuf::MessageLite& msg, int serverTime)
{
    GameFrameWriter::Fields fields;
    fields.serverTime = serverTime;
    std::vector<char> frame;
    GameFrameWriter::write(msg, 0, fields, nullptr, frame);
    return std::string(frame.begin(), frame.end());
}

}  // namespace coretest
