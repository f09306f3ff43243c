// Maps protocol message type names ("qv.rsp_login") to their 16-bit wire ids and back.
#pragma once

class QuorProtoMgr {
public:
    static constexpr int kProtoCount = 180;

    // The type name of message id `id`, pointing into a constant table, or null
    // when `id` is outside 0..179.
    static const char* getProtoName(int id);

    // The id of the exact type name `name` (case-sensitive, "qv." prefix included),
    // or -1 when `name` is null or not in the table.
    static int getProtoIndex(const char* name);

    QuorProtoMgr() = delete;
};
