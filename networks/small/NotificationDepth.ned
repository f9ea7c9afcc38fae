// A chain of providers: cse[0] at the bottom, cse[3] at the top. The
// waterValve registers at cse[0], whose depth is 1; the others have depth
// 3, so the notification is passed on twice and stops at cse[3].
package small;

import model.AE;
import model.AccessLink;
import model.CSE;
import model.Link;

network NotificationDepth
{
    submodules:
        pad: Padding;
        cse[4]: CSE;
        wv: AE;
    connections:
        for i=0..2 {
            cse[i].provider++ <--> Link <--> cse[i + 1].customer++;
        }
        wv.cse <--> AccessLink <--> cse[0].ae++;
}
