// One line of the world chat; a line may carry a team-room invitation in a tagged part of its text.
#pragma once

#include <string>

class QuorGameObjWorldMsg {
public:
    // Splits `text` (null reads as empty): "<reseaon>tagged</reseaon>shown". A tagged part that
    // contains "roomid" makes the line an invitation to the room named after "roomid=".
    QuorGameObjWorldMsg(int fromuid, const char* text, const char* nick, int iconid, int grade, int type, int time);

    // The room id written after "roomid=" in a tagged part: plain decimal digits up to the tag's end,
    // at most INT_MAX. Anything else (a sign, spaces, letters, an empty or too large number) gives 0:
    // the line is text that any player can type.
    static int parseRoomId(const std::string& tagged);

    int fromuid;
    std::string msg;  // the shown text
    std::string nick;
    int iconid;
    int grade;
    int type;
    int time;
    int isInvite = 0;  // 1 for a room invitation
    int roomid = 0;    // 0 unless an invitation
};
