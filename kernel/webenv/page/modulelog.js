// A module's log view: the lines the module and its submodules wrote, each
// after the banner of its event, and the banners of the events that came
// to them (even those that wrote nothing), with the log's notes. It starts
// with what the log pane keeps and follows the run.
import { LogLines, noteEntry } from './loglines.js';

export class ModuleLog {
  constructor(container, path, log) {
    this.path = path;
    this.lines = new LogLines(container);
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
      this.lines.add(entry);
    }
  }

  showEvent() {
    if (this.event) this.lines.add(this.event);
    this.event = null;
  }
}
