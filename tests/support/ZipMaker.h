// Writes zip files for tests with minizip's writer: any entry name, folders and plain files.
#pragma once

#include <string>

namespace testsupport {

class ZipMaker {
public:
    // Creates (or replaces) the zip at `path`; ok() tells whether it opened.
    explicit ZipMaker(const std::string& path);
    ~ZipMaker();
    ZipMaker(const ZipMaker&) = delete;
    ZipMaker& operator=(const ZipMaker&) = delete;

    bool ok() const { return m_zip != nullptr; }
    // Adds a deflated entry named exactly `name` (no check of any kind) holding `content`.
    bool addFile(const std::string& name, const std::string& content);
    // Adds a folder entry; a "/" is appended when missing.
    bool addFolder(const std::string& name);
    // Finishes the file; also done by the destructor.
    bool close();

private:
    void* m_zip = nullptr;
};

}  // namespace testsupport
