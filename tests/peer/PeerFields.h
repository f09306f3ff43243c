// Reading and writing single fields of the peer's dynamic messages by a dotted path
// ("logininf.sessionkey"), for handlers that adjust a scripted reply or read a request.
#pragma once

#include <google/protobuf/message.h>

#include <string>

namespace qvpeer {

// Whether the singular field at `path` is set (every step of the path included).
bool hasField(const google::protobuf::Message& msg, const std::string& path);
// The singular scalar at `path` as text (numbers in decimal, bools as "true"/"false", strings as
// they are); empty when it is absent or not a scalar.
std::string fieldText(const google::protobuf::Message& msg, const std::string& path);
// Its value as a number; `fallback` when absent or not numeric.
long long fieldInt(const google::protobuf::Message& msg, const std::string& path, long long fallback = 0);
// Sets the singular scalar at `path` (creating the records on the way) from text; false when the path
// names no such field or the text does not fit its type.
bool setField(google::protobuf::Message* msg, const std::string& path, const std::string& value);

}  // namespace qvpeer
