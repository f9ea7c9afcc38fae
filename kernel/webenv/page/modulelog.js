// A module's log view: the lines the module and its submodules wrote, each
// after the banner of its event, and the banners of the events that came
// to them (even those that wrote nothing), with the log's notes, in a log
// pane of its own (filters, search, Save). It starts with what the page's
// log pane keeps and follows the run.
import { noteEntry } from './loglines.js';
import { LogPane } from './logpane.js';

export class ModuleLog {
  // The view's filters are made in `bar`, its lines shown in `container`.
  constructor(bar, container, path, log) {
    this.path = path;
    this.pane = new LogPane(bar, container, { fileName: `${path}-log.txt` });
    this.event = null;  // the banner of the current event, until it is shown
    if (log.lines.dropped) this.add(noteEntry(`(the log had dropped ${log.lines.dropped} older lines when this view opened)`));
    for (const entry of log.lines.entries()) this.add(entry);
  }

  // A path of the module or of one of its submodules (not of a sibling
  // whose name begins with the module's, as `node[10]` does `node[1]`'s).
  covers(modulePath) { return modulePath === this.path || modulePath.startsWith(this.path + '.'); }

  add(entry) {
    if (entry.kind === 'banner') {
      this.event = entry;
      if (this.covers(entry.modulePath)) this.showEvent();
    } else if (entry.kind === 'note' || this.covers(entry.modulePath)) {
      if (entry.kind === 'line') this.showEvent();
      this.pane.add(entry);
    }
  }

  showEvent() {
    if (this.event) this.pane.add(this.event);
    this.event = null;
  }
}
