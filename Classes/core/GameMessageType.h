// The type name under which the hub dispatches a received message class, taken from the class itself.
#pragma once

#include <string>

// "qv.rsp_login" for qv::rsp_login. Read once per class; the text lives for the whole run.
template <class Message> const char* messageTypeName()
{
    static const std::string name = Message::default_instance().GetTypeName();
    return name.c_str();
}
