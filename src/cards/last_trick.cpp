/*
 * Switches between the previous and the current trick's images through g_bLastTrickReady and the
 * Timerformer timer. ShowLastTrick hides all three record sets, shows TrickSlot1 and starts the
 * timer. Timerformer_Timer stops the timer, shows TrickSlot0 again and sets the flag.
 */
#include "cards/last_trick.h"

#include "app/client.h"
#include "cards/table_plays.h"

namespace cards {

void ShowLastTrick(app::Client& client) {
    table::State& t = client.table;
    // While a view shows, the flag is false, so a second press ends the view at once.
    if (!t.g_bLastTrickReady) {
        Timerformer_Timer(client);
        return;
    }
    if (!t.g_bPlaying)
        return;
    State& st = client.cards;
    auto& f = client.MainForm();
    t.g_bLastTrickReady = false;
    hideRecordImages(client, st.TrickSlot0);
    hideRecordImages(client, st.TrickSlot1);
    hideRecordImages(client, st.TrickSlot2);
    showRecordImages(client, st.TrickSlot1);
    // The play buttons stay above the cards shown.
    for (int i = 0; i <= 1; ++i)
        if (ui::Image* button = f.Operation.get(i))
            button->ZOrder(0);
    f.Timerformer.setEnabled(true);
}

void Timerformer_Timer(app::Client& client) {
    State& st = client.cards;
    client.MainForm().Timerformer.setEnabled(false);
    hideRecordImages(client, st.TrickSlot2);
    hideRecordImages(client, st.TrickSlot1);
    showRecordImages(client, st.TrickSlot0);
    client.table.g_bLastTrickReady = true;
}

}  // namespace cards
