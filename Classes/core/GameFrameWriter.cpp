// The frame writer.
#include "core/GameFrameWriter.h"

#include "core/GameDes.h"
#include "core/GameFrame.h"
#include "engine/Log.h"
#include "proto/QuorProtoMgr.h"

#include <google/protobuf/message_lite.h>
#include <zlib.h>

#include <string>

// Builds one frame in `out`: it checks the arguments and size, serialises the message straight
// into its place, stamps the header, then enciphers the payload where it lies. The order matters:
// the checksum needs the other header fields finished, and the frame key needs the checksum.
bool GameFrameWriter::write(const google::protobuf::MessageLite& message, int cipherMode, const Fields& fields,
                            const char* sessionKey, std::vector<char>& out)
{
    out.clear();
    const std::string typeName = message.GetTypeName();
    if (cipherMode < GameFrame::CIPHER_NONE || cipherMode > GameFrame::CIPHER_SESSION_KEY ||
        (cipherMode == GameFrame::CIPHER_SESSION_KEY && !sessionKey)) {
        engine::log("GameFrameWriter: %s not sent: cipher mode %d", typeName.c_str(), cipherMode);
        return false;
    }
    const size_t payloadLength = message.ByteSizeLong();
    // Rounds up to whole 8-byte cipher blocks: 13 bytes give 20 / 8 * 8 = 16, while 16 stays 16
    // and 0 stays 0.
    const size_t padded = (payloadLength + 7) / 8 * 8;
    // The payload length field has 16 bits.
    if (payloadLength > 0xFFFF || GameFrame::kHeaderSize + padded > static_cast<size_t>(GameFrame::kMaxFrameSize)) {
        engine::log("GameFrameWriter: %s not sent: %zu bytes do not fit a frame", typeName.c_str(), payloadLength);
        return false;
    }
    if (!message.IsInitialized()) {
        // Sent all the same, as it always was: the server decides what to do with it.
        engine::log("GameFrameWriter: %s lacks required fields", typeName.c_str());
    }

    const size_t total = GameFrame::kHeaderSize + padded;
    // The zero fill is also the padding: of a 13-byte payload's 16 bytes, the last 3 are never
    // written again before enciphering.
    out.assign(total, 0);
    char* frame = out.data();
    // An empty message skips this and leaves a frame of the header alone. The partial call does
    // not insist on required fields, so a message logged above still goes through.
    if (payloadLength > 0 &&
        !message.SerializePartialToArray(frame + GameFrame::kHeaderSize, static_cast<int>(payloadLength))) {
        engine::log("GameFrameWriter: %s could not be serialised", typeName.c_str());
        out.clear();
        return false;
    }

    const int id = QuorProtoMgr::getProtoIndex(typeName.c_str());
    GameFrame::write32(frame + GameFrame::kTotalLength, static_cast<uint32_t>(total));
    GameFrame::write16(frame + GameFrame::kConstantField, GameFrame::kConstant);
    GameFrame::write32(frame + GameFrame::kUserId, static_cast<uint32_t>(fields.userId));
    GameFrame::write32(frame + GameFrame::kTargetServer, static_cast<uint32_t>(fields.targetServerId));
    GameFrame::write16(frame + GameFrame::kSelectedServer, static_cast<uint16_t>(fields.selectedServerId & 0xFFFF));
    GameFrame::write32(frame + GameFrame::kSequence, fields.sequence);
    GameFrame::write32(frame + GameFrame::kServerTime, static_cast<uint32_t>(fields.serverTime));
    GameFrame::write16(frame + GameFrame::kMessageId, id < 0 ? GameFrame::kNoMessageId : static_cast<uint16_t>(id));
    frame[GameFrame::kCipherMode] = static_cast<char>(cipherMode);
    // The unpadded length lets a reader drop the padding: 13 is stored here, while the total
    // length holds 33 + 16 = 49.
    GameFrame::write16(frame + GameFrame::kPayloadLength, static_cast<uint16_t>(payloadLength));
    // Covers bytes 0 to 28 and stops just before its own field, so a header field changed after
    // this would no longer match. The payload is not covered.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(frame), GameFrame::kChecksum);
    GameFrame::write32(frame + GameFrame::kChecksum, static_cast<uint32_t>(crc));

    if (cipherMode != GameFrame::CIPHER_NONE && padded > 0) {
        char key[8];
        if (cipherMode == GameFrame::CIPHER_FRAME_KEY) {
            // The checksum and server-time fields exactly as they stand in the header.
            for (int i = 0; i < 4; ++i) key[i] = frame[GameFrame::kChecksum + i];
            for (int i = 0; i < 4; ++i) key[4 + i] = frame[GameFrame::kServerTime + i];
        } else {
            // The check at the top has ruled out a null key for this mode, but the caller must
            // supply 8 readable bytes.
            for (int i = 0; i < 8; ++i) key[i] = sessionKey[i];
        }
        char* payload = frame + GameFrame::kHeaderSize;
        GameDes::DesEncrypt(payload, static_cast<int>(padded), key, payload, static_cast<int>(padded));
    }
    return true;
}
