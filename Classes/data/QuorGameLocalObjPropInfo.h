// One collectable prop of "localdata.db": its help-tab kind, its battle effect and its pop-up rule.
#pragma once

#include <string>

// The help screen's tabs that list props.
enum PROP_TYPE { PROP_TYPE_1 = 1, PROP_TYPE_2 = 2, PROP_TYPE_3 = 3 };

class QuorGameLocalObjPropInfo {
public:
    QuorGameLocalObjPropInfo(int id, PROP_TYPE proptype, std::string name, int effectid, std::string icon,
                             std::string desc, int showtype, int showvalue, std::string desc1)
        : id(id), proptype(proptype), name(std::move(name)), effectid(effectid), icon(std::move(icon)),
          desc(std::move(desc)), showtype(showtype), showvalue(showvalue), desc1(std::move(desc1)), showleft(showvalue)
    {
    }

    int id;
    PROP_TYPE proptype;
    std::string name;
    int effectid;  // the battle effect that stands for the prop on the map
    std::string icon;
    std::string desc;
    int showtype;   // below 0 never, 1 a limited number of times, else every time
    int showvalue;  // the limit for showtype 1
    std::string desc1;
    int showleft;  // pop-ups left in this battle (showtype 1)
};
