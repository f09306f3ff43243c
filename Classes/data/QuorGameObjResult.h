// The outcome of an operation (an obj_result): a result code and the server's tip text.
#pragma once

#include <string>

class QuorGameObjResult {
public:
    QuorGameObjResult() = default;
    virtual ~QuorGameObjResult() = default;

    int getResult() const { return m_result; }
    void setResult(int result) { m_result = result; }
    std::string getTip() const { return m_tip; }
    // Null clears the tip.
    void setTip(const char* tip) { m_tip = tip ? tip : ""; }

private:
    int m_result = 0;
    std::string m_tip;
};
