// A connection event as the messaging hub hands it to connection callbacks (the callback's void*
// argument, valid only during the call).
#pragma once

enum {
    GAME_CONNECT_FAILURE = 0,  // the connect failed at once, was refused, or its deadline passed
    GAME_CONNECT_SUCCESS = 1,  // the connection is established
    GAME_CONNECT_CLOSE = 2,    // the peer closed the connection, or a read or write failed
};

struct GameSocketNotifyParam {
    int reserved = 0;  // always 0
    int event = GAME_CONNECT_FAILURE;
};
