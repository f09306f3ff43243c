/*
 * Builds a zip on disk through one minizip handle, which the constructor opens, the add methods
 * fill one entry at a time and close() finishes. A null handle means the zip did not open or is
 * already closed, and adding then returns false. Call close() before reading the zip: it writes
 * the central directory that readers need, and the destructor drops its result.
 */
#include "support/ZipMaker.h"

#include <minizip/zip.h>

namespace testsupport {

ZipMaker::ZipMaker(const std::string& path)
{
    m_zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
}

ZipMaker::~ZipMaker()
{
    close();
}

bool ZipMaker::addFile(const std::string& name, const std::string& content)
{
    if (!m_zip) return false;
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
        return false;
    bool ok =
        content.empty() || zipWriteInFileInZip(m_zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    // The close comes first in the test so that the entry is ended even when its write failed.
    return zipCloseFileInZip(m_zip) == ZIP_OK && ok;
}

bool ZipMaker::addFolder(const std::string& name)
{
    std::string folder = name.empty() || name.back() != '/' ? name + "/" : name;
    if (!m_zip) return false;
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(m_zip, folder.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) != ZIP_OK)
        return false;
    return zipCloseFileInZip(m_zip) == ZIP_OK;
}

bool ZipMaker::close()
{
    if (!m_zip) return true;
    bool ok = zipClose(m_zip, nullptr) == ZIP_OK;
    // Cleared even after a failure, so the destructor's close() does not use the handle again.
    m_zip = nullptr;
    return ok;
}

}  // namespace testsupport
