// DES (the standard's block cipher) in ECB mode, used to encipher request payloads.
#pragma once

// Stateless: every call takes its 8-byte key. The key's parity bits (the low bit of each byte) are
// ignored, as the standard says.
class GameDes {
public:
    // Enciphers `inLength` bytes of `in` block by block under `key` into `out`. The data is taken as
    // ceil(inLength / 8) blocks; a short last block is zero-padded in a temporary (nothing past
    // `inLength` is read). Returns the bytes written, 8 per block, or 0 with nothing written when
    // `outLength` is too small or an argument is invalid. `in` and `out` may be the same buffer.
    static int DesEncrypt(const char* in, int inLength, const char* key, char* out, int outLength);
    // The inverse of DesEncrypt, with the same block, length and capacity rules.
    static int DesDecrypt(const char* in, int inLength, const char* key, char* out, int outLength);

    // One 8-byte block enciphered (DES) or deciphered (DES_1) under `key`; `block` and `out` may alias.
    static void DES(const char* block, char* out, const char* key);
    static void DES_1(const char* block, char* out, const char* key);

    GameDes() = delete;
};
