// What the downloader makes of a response's status and headers: whether its body is the package (or
// the rest of it, after a resume), a whole package that replaces the local part, or not the package.
#pragma once

#include <string_view>

class GameAssetsResponse {
public:
    enum Verdict {
        TAKE,     // the body continues the local file (or starts it, when nothing was there)
        RESTART,  // the body is the whole package: the local part is dropped first
        REFUSE,   // the body is not the package
    };

    // One received header line (with or without its CR LF). A status line starts a new response,
    // as after a redirect or a 100 Continue.
    void onHeader(std::string_view line);
    // For the final response's `status`, with `localBytes` already in the local file.
    Verdict decide(long status, long long localBytes) const;
    // The first byte position of the current response's "Content-Range: bytes N-M/T", or -1.
    long long contentRangeStart() const { return m_contentRangeStart; }

    // The first byte position of a "Content-Range:" header line, or -1 when it gives none.
    static long long parseContentRangeStart(std::string_view line);
    // Whether `text` starts with the lower-case `prefix`, ignoring ASCII case.
    static bool startsWithNoCase(std::string_view text, std::string_view prefix);

private:
    long long m_contentRangeStart = -1;
};
