#pragma once

#include "host/announcer.hpp"
#include "host/component.hpp"

namespace marvessa {

// A component that watches the local car for one kind of offence.
class Detector : public Component {
public:
    using Component::Component;

    Telemetry sim_info;
    RulesView rulefold;
    Chat chat;
    LedgerView penalties;
    WarningsView notarel;
    Sound sound;
    UserSettings settings;  // from the context at start-up, or handed in with each frame

protected:
    void copy_references() {
        sim_info = online_obj.sim_info();
        rulefold = online_obj.rulefold();
        chat = online_obj.chat();
        penalties = online_obj.penalties();
        notarel = online_obj.notarel();
        sound = online_obj.sound();
    }

    Announcer announcer(std::string_view sound_key) const {
        return {penalties, notarel, chat, sound, settings, sound_key};
    }
};

}  // namespace marvessa
