// The alarm module's one entry: the app asks it for the player (see ui/modulealarmplayer.h).

#include "mediaalarm/mediaalarmplayer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT zelmo::MediaAlarmPlayer *zelmoCreateAlarmPlayer()
{
    return new zelmo::MediaAlarmPlayer();
}
