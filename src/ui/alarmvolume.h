#pragma once
// An alarm player whose sound can change volume while it plays: the settings screen's
// slider is heard at once. The app's player (ModuleAlarmPlayer, over MediaAlarmPlayer) is one.

namespace zelmo {

class AlarmVolume {
public:
    virtual ~AlarmVolume() = default;
    virtual void setVolume(double volume) = 0;
};

} // namespace zelmo
