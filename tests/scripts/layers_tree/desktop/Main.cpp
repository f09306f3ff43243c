#include "desktop/Main.h"
#include "Classes/app/App.h"
#include "fight/Battle.h"
#include "host/Bridge.h"
