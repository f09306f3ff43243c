// File access for the engine and the application: search paths for packaged and downloaded files, the
// writable folder, whole-file reads, atomic writes, folders and removal. Main thread.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Forgets every setting (search paths, writable folder): tests start clean with this.
    static void destroyInstance();

    // --- Search paths ----------------------------------------------------------------------------
    // Relative names are looked up in each search path in order. Entries are kept with a trailing
    // separator whether or not they were given one; a relative entry is taken under the resource root.
    // The list read back from getSearchPaths() may be given again as it is.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // Adds `path` at the end, or at the front when `front` is set.
    void addSearchPath(const std::string& path, bool front = false);
    // Folder under which relative search paths and the default search path lie (default: the working
    // folder). Also the single default search path. A relative root is made absolute against the
    // working folder of the moment.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return m_resourceRoot; }

    // The full path of the first existing file named `name` in the search paths; an absolute name
    // that exists is returned as it is. Empty when nothing is found.
    std::string fullPathForFilename(const std::string& name) const;
    // True when `name` resolves to an existing regular file.
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;

    // --- Writable folder -------------------------------------------------------------------------
    // The folder the application writes to, with a trailing separator. By default the per-user data
    // folder ($XDG_DATA_HOME or ~/.local/share) followed by "qvclient/", created 0700 on first use.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

    // --- Reading and writing ---------------------------------------------------------------------
    // Reads the whole file (`name` resolved through the search paths). False when missing or unreadable.
    bool readFile(const std::string& name, std::string* contents) const;
    // The whole file, or empty when it cannot be read.
    std::string getStringFromFile(const std::string& name) const;
    // Writes `contents` to `path` (not resolved) through a temporary file beside it, flushed and then
    // renamed over the target, so the old file stays whole when anything fails; the folder is synced
    // after the rename. Mode 0644.
    bool writeFileAtomic(const std::string& path, const std::string& contents) const;
    // Removes the temporary files that writeFileAtomic(path, ...) left when its process died mid-write
    // (those of processes still running are kept). Returns how many were removed; logs one line then.
    int removeStaleTemporaries(const std::string& path) const;
    // Creates the folder and missing parents. `mode` is 0700 or 0755; any other mode is narrowed so
    // that nothing becomes group- or world-writable. True when the folder exists afterwards.
    bool createDirectory(const std::string& path, unsigned mode = 0700) const;
    // Removes a file; true when it is gone afterwards.
    bool removeFile(const std::string& path) const;
    // Removes a folder and everything in it; true when it is gone afterwards.
    bool removeDirectory(const std::string& path) const;

    // Test hook: the next `count` atomic writes fail after writing part of the temporary file.
    void failNextWritesForTesting(int count) { m_failWrites = count; }

private:
    FileUtils();
    std::string normalizedSearchPath(const std::string& path) const;

    std::vector<std::string> m_searchPaths;
    std::string m_resourceRoot;
    std::string m_writablePath;
    mutable int m_failWrites = 0;
};

}  // namespace engine
