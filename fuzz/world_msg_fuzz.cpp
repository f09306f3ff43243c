// Feeds arbitrary chat text to the world-line splitter: the shown text is always a tail of the input,
// and an invitation's room id is never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/QuorGameObjWorldMsg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const QuorGameObjWorldMsg line(1, text.c_str(), "nick", 0, 0, 1, 0);
    // c_str() stops at the first zero byte, as the text does on the wire to the widgets.
    const std::string sent(text.c_str());
    if (line.msg.size() > sent.size() || sent.compare(sent.size() - line.msg.size(), line.msg.size(), line.msg) != 0)
        std::abort();
    if (line.roomid < 0 || (line.isInvite == 0 && line.roomid != 0)) std::abort();
    return 0;
}
