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

    // The server side hears of a disqualification only from its command, the last line: until that has gone,
    // the lines go out again in a later frame.
    struct Verdict {
        Penalty penalty;
        Offence offence;
    };
    std::optional<Verdict> untold_disqualification;

    void keep_verdict(const Announcer& announcer, const Penalty& penalty, const Offence& offence) {
        announcer.enter_in_ledger(penalty, offence);
        if (penalty.code == DISQUALIFYING) untold_disqualification = Verdict{penalty, offence};
    }
    void tell_verdict(const Announcer& announcer, const Penalty& penalty, const Offence& offence) {
        announcer.announce(penalty, offence);
        if (penalty.code == DISQUALIFYING) untold_disqualification.reset();
    }
    void tell_untold_disqualification(const Announcer& announcer) {
        if (!untold_disqualification) return;
        const Verdict untold = *untold_disqualification;  // copied, since a call into the host may call back
        tell_verdict(announcer, untold.penalty, untold.offence);
    }
};

}  // namespace marvessa
