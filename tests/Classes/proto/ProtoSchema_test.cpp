// Compares the compiled schema with the table kept beside this test: a field whose number, type, label
// or name moves breaks the peers and every stored blob, so it must fail here.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

namespace {

using google::protobuf::DescriptorProto;
using google::protobuf::EnumDescriptorProto;
using google::protobuf::FieldDescriptorProto;
using google::protobuf::FileDescriptorProto;

// One schema file as the table gives it; enums and fields are kept as the lines the test compares.
struct MessageRow {
    std::string name;
    std::vector<std::string> enums;
    // Each entry reads "number name type label" and must equal the text of describe() character
    // for character, spaces included.
    std::vector<std::string> fields;
};

// Lists stay in table order, because the comparisons are ordered too. The name is kept without
// ".proto", while the imports have it added on reading.
struct FileRow {
    std::string name;
    std::vector<std::string> imports;
    std::vector<std::string> enums;
    std::vector<MessageRow> messages;
};

// Turns a list into one text, so a mismatch is reported with all its lines at once and a changed
// order counts as a difference. The newline after each entry keeps {"ab"} and {"a", "b"} apart.
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Reads the table line by line into the latest file and its latest message. Bad lines are reported
// as test failures with their line number and reading goes on, so one run shows them all.
std::vector<FileRow> readTable(const std::string& path)
{
    std::vector<FileRow> files;
    std::ifstream in(path);
    // An ASSERT cannot be used in a function that returns a value. If the file did not open, the
    // loop reads nothing and the result is empty, which the counts in the test then reject as
    // well.
    EXPECT_TRUE(in) << path;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        // Indentation decides what a line belongs to, and a leading space is what counts; a tab
        // does not.
        const bool indented = line[0] == ' ';
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (head == "file") {
            files.push_back({});
            words >> files.back().name;
            std::string word;
            // This word is read and dropped without a check. When the line ends after the file
            // name, the loop below adds no imports.
            words >> word;  // "imports", when present
            while (words >> word) files.back().imports.push_back(word + ".proto");
            continue;
        }
        // back() on an empty vector is undefined, so this test has to come before the reference is
        // taken.
        if (files.empty()) {
            ADD_FAILURE() << path << ":" << lineNo << ": entry before any file";
            continue;
        }
        FileRow& file = files.back();
        std::string rest;
        // The rest still starts with the space after the first word, which is why names are cut
        // with substr(1) below.
        std::getline(words, rest);
        if (head == "message") {
            file.messages.push_back({rest.substr(1), {}, {}});
        } else if (head == "enum") {
            // An indented enum belongs to the latest message of this file; without indentation, or
            // before the first message, it belongs to the file.
            if (indented && !file.messages.empty()) {
                file.messages.back().enums.push_back(rest.substr(1));
            } else {
                file.enums.push_back(rest.substr(1));
            }
        } else if (indented && !file.messages.empty()) {
            // Puts the line back together without its indentation: "  1 id int32 required" splits
            // into "1" and " id int32 required" and is stored as "1 id int32 required".
            file.messages.back().fields.push_back(head + rest);
        } else {
            ADD_FAILURE() << path << ":" << lineNo << ": unreadable line: " << line;
        }
    }
    return files;
}

// Gives the enum's name and then each NAME=number in declared order, so a renumbered, renamed or
// moved value changes the text.
std::string describe(const EnumDescriptorProto& e)
{
    std::string out = e.name();
    for (const auto& value : e.value()) out += " " + value.name() + "=" + std::to_string(value.number());
    return out;
}

std::string typeName(const FieldDescriptorProto& f)
{
    switch (f.type()) {
    case FieldDescriptorProto::TYPE_INT32:
        return "int32";
    case FieldDescriptorProto::TYPE_BOOL:
        return "bool";
    case FieldDescriptorProto::TYPE_STRING:
        return "string";
    case FieldDescriptorProto::TYPE_BYTES:
        return "bytes";
    case FieldDescriptorProto::TYPE_MESSAGE:
    case FieldDescriptorProto::TYPE_ENUM: {
        // Type names in a descriptor are fully qualified with a leading dot, so ".qv.obj_login"
        // becomes "obj_login". A type of another package keeps its full name behind "foreign:" and
        // so stands out in the comparison.
        const std::string prefix = ".qv.";
        const std::string& name = f.type_name();
        return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : "foreign:" + name;
    }
    default:
        // A type without a word of its own is shown by its descriptor number, a double as "type1"
        // for example, so it still appears in the compared text.
        return "type" + std::to_string(f.type());
    }
}

std::string labelName(const FieldDescriptorProto& f)
{
    switch (f.label()) {
    case FieldDescriptorProto::LABEL_REQUIRED:
        return "required";
    case FieldDescriptorProto::LABEL_OPTIONAL:
        return "optional";
    case FieldDescriptorProto::LABEL_REPEATED:
        return "repeated";
    }
    return "label" + std::to_string(f.label());
}

std::string describe(const FieldDescriptorProto& f)
{
    std::string out = std::to_string(f.number()) + " " + f.name() + " " + typeName(f) + " " + labelName(f);
    // Neither appears in the schema; either would change what the peers read.
    if (f.has_default_value()) out += " default=" + f.default_value();
    // Packing changes the encoding of a repeated field although number, type and label stay the
    // same, so it has to be part of the text.
    if (f.options().packed()) out += " packed";
    return out;
}

void compareMessage(const DescriptorProto& actual, const MessageRow& expected)
{
    SCOPED_TRACE("message " + expected.name);
    // The table has no way to write nested messages, extensions or oneofs. They must be absent, or
    // they would go unnoticed by the comparisons below.
    EXPECT_EQ(actual.nested_type_size(), 0);
    // None of the sizes can be negative, so a sum of 0 means that each is 0.
    EXPECT_EQ(actual.extension_size() + actual.extension_range_size() + actual.oneof_decl_size(), 0);
    std::vector<std::string> enums;
    for (const auto& e : actual.enum_type()) enums.push_back(describe(e));
    EXPECT_EQ(joined(enums), joined(expected.enums));
    std::vector<std::string> fields;
    for (const auto& f : actual.field()) fields.push_back(describe(f));
    EXPECT_EQ(joined(fields), joined(expected.fields));
}

void compareFile(const FileDescriptorProto& actual, const FileRow& expected)
{
    SCOPED_TRACE("file " + expected.name);
    EXPECT_EQ(actual.package(), "qv");
    // protoc leaves the syntax empty for a proto2 file, so both forms are accepted.
    EXPECT_TRUE(actual.syntax().empty() || actual.syntax() == "proto2") << actual.syntax();
    EXPECT_EQ(actual.options().optimize_for(), google::protobuf::FileOptions::LITE_RUNTIME);
    EXPECT_EQ(joined({actual.dependency().begin(), actual.dependency().end()}), joined(expected.imports));
    EXPECT_EQ(actual.service_size() + actual.extension_size(), 0);

    std::vector<std::string> enums;
    for (const auto& e : actual.enum_type()) enums.push_back(describe(e));
    EXPECT_EQ(joined(enums), joined(expected.enums));

    std::vector<std::string> actualNames, expectedNames;
    for (const auto& m : actual.message_type()) actualNames.push_back(m.name());
    for (const auto& m : expected.messages) expectedNames.push_back(m.name);
    // Must stop here on a difference: the loop below pairs messages by position and would index
    // past the table's list if it were shorter. The ASSERT leaves only this function, and the
    // caller goes on with the next file.
    ASSERT_EQ(joined(actualNames), joined(expectedNames));
    for (int i = 0; i < actual.message_type_size(); ++i) compareMessage(actual.message_type(i), expected.messages[i]);
}

TEST(ProtoSchema, CompiledSchemaMatchesTheTable)
{
    google::protobuf::FileDescriptorSet set;
    {
        // Binary mode keeps the serialised bytes unchanged on platforms that translate line ends.
        std::ifstream in(QV_PROTO_DESCRIPTORS, std::ios::binary);
        ASSERT_TRUE(in) << QV_PROTO_DESCRIPTORS;
        ASSERT_TRUE(set.ParseFromIstream(&in)) << QV_PROTO_DESCRIPTORS;
    }
    const std::vector<FileRow> table = readTable(QV_SOURCE_DIR "/tests/Classes/proto/schema_table.txt");

    size_t tableMessages = 0, tableFields = 0;
    // Holds pointers into table, which must therefore outlive the map and not change. The keys get
    // ".proto" to match the names in the descriptor set.
    std::map<std::string, const FileRow*> expected;
    for (const FileRow& file : table) {
        EXPECT_TRUE(expected.emplace(file.name + ".proto", &file).second) << "file listed twice: " << file.name;
        tableMessages += file.messages.size();
        for (const MessageRow& m : file.messages) tableFields += m.fields.size();
    }
    // The table itself must be whole before it can vouch for the schema.
    EXPECT_EQ(table.size(), 39u);
    EXPECT_EQ(tableMessages, 234u);
    EXPECT_EQ(tableFields, 854u);

    size_t messages = 0, fields = 0;
    std::vector<std::string> seen;
    for (const FileDescriptorProto& file : set.file()) {
        seen.push_back(file.name());
        // Counted before the lookup, so files the table does not know are included in the totals.
        messages += file.message_type_size();
        for (const auto& m : file.message_type()) fields += m.field_size();
        auto it = expected.find(file.name());
        if (it == expected.end()) {
            ADD_FAILURE() << "schema file not in the table: " << file.name();
            continue;
        }
        compareFile(file, *it->second);
        // Matched entries are removed, so what is left after the loop is missing from the schema,
        // and a file that came twice in the set would be reported as not in the table.
        expected.erase(it);
    }
    for (const auto& missing : expected) ADD_FAILURE() << "schema file missing: " << missing.first;
    EXPECT_EQ(seen.size(), 39u);
    EXPECT_EQ(messages, 234u);
    EXPECT_EQ(fields, 854u);
}

}  // namespace
