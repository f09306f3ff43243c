// The MD5 message digest (RFC 1321) over a byte buffer, in its init / update / final form.
#pragma once

class GameMD5 {
public:
    // The running state of one digest.
    struct MD5Context {
        unsigned int state[4];    // A, B, C, D
        unsigned int count[2];    // message length in bits, low word first
        unsigned char block[64];  // the partial block waiting for the transform
    };

    GameMD5();
    virtual ~GameMD5() = default;

    // Starts a digest in `context`.
    static void MD5Init(MD5Context* context);
    // Feeds `length` bytes of `data` (may be null when length is 0).
    static void MD5Update(MD5Context* context, const unsigned char* data, unsigned int length);
    // Pads, writes the 16-byte digest and wipes `context`.
    static void MD5Final(unsigned char digest[16], MD5Context* context);
    // One round of the compression function over a 16-word block.
    static void MD5Transform(unsigned int state[4], const unsigned int block[16]);

    // The digest of the whole buffer, computed on this object's own context, written to `digest` (16 bytes).
    void DigestMd5(const unsigned char* data, unsigned int length, unsigned char* digest);

private:
    MD5Context m_context;
};
