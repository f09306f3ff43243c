// The QR scanner bridge: starts the Java side's scanner and hands its answer to the caller's callback on the main
// thread, on the frame after the scanner reported.
#pragma once

#include <mutex>

class NbxZxing {
public:
    // result: the scanner's result digit (1 when it gave none); text: the scanned text or null, valid during the call.
    typedef void (*ZxingCallback)(int result, const char* text, void* self, void* extra);

    static NbxZxing* getInst();
    // Drops the one instance (tests).
    static void removeSelf();

    // Keeps the callback and userData (handed back as `self`) and starts the scanner ("startZxing"); without the
    // Java method logs "openZxing mothod not found!" under "NbmCharge" and starts nothing.
    void openZxing(ZxingCallback callback, void* userData);
    // The scanner's answer, on any thread. For msgId 1 with self given and a callback kept, the callback gets
    // (wparam's first digit, or 1 without wparam; lparam; self; extra) on the main thread's next frame.
    void commMsgCallback(int msgId, void* wparam, void* lparam, void* self, void* extra);

private:
    NbxZxing() = default;

    std::mutex m_mutex;
    ZxingCallback m_callback = nullptr;
    void* m_userData = nullptr;
};
