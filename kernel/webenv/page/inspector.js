// An inspector: a module's parameters, gates and watches, a message's
// fields with the editable ones as inputs, or a connection's way with the
// channel of each of its connections. The side panel holds the main
// one, whose parts carry ids; "Keep" opens what it shows in an inspector
// window of its own (see inspectorwindows.js), so that several are seen at once.
import { get, post } from './api.js';

function cell(row, text, className) {
  const td = document.createElement('td');
  td.textContent = text;
  if (className) td.className = className;
  row.appendChild(td);
  return td;
}

// A container field's items (a return path's gates, a map's entries),
// one per line, numbered from 0 as the container counts them.
function itemList(items) {
  const list = document.createElement('ol');
  list.className = 'items';
  list.start = 0;
  if (items.length === 0) list.textContent = '(empty)';
  for (const item of items) list.appendChild(document.createElement('li')).textContent = item;
  return list;
}

function table(panel, title, rows, columns) {
  const h = document.createElement('h4');
  h.textContent = title;
  panel.appendChild(h);
  const t = document.createElement('table');
  for (const r of rows) {
    const tr = document.createElement('tr');
    columns(tr, r);
    t.appendChild(tr);
  }
  panel.appendChild(t);
  return t;
}

export class Inspector {
  // onKeep(shown), when given, is offered as the "Keep" button, and
  // onLog(shown) as a module's "Log" button.
  constructor(panel, onShown, { main = true, onKeep = null, onLog = null } = {}) {
    this.panel = panel;
    this.onShown = onShown;
    this.main = main;
    this.onKeep = onKeep;
    this.onLog = onLog;
    this.shown = null;
  }

  // A part of the inspector by class, and by id in the main one.
  name(element, part) {
    element.classList.add(part);
    if (this.main) element.id = part;
    return element;
  }

  heading(text) {
    const h = this.name(document.createElement('h3'), 'inspector-title');
    h.textContent = text;
    this.panel.appendChild(h);
    const actions = document.createElement('div');
    actions.className = 'inspector-actions';
    if (this.onLog && this.shown.kind === 'module') actions.appendChild(this.button('Log', 'inspector-log', 'Open the log of this module and its submodules', this.onLog));
    if (this.onKeep) actions.appendChild(this.button('Keep', 'inspector-keep', 'Keep this open in an inspector window of its own', this.onKeep));
    if (actions.childElementCount) this.panel.appendChild(actions);
  }

  // A button that hands what is shown now to `action`.
  button(text, className, title, action) {
    const button = document.createElement('button');
    button.className = className;
    button.textContent = text;
    button.title = title;
    const shown = this.shown;
    button.addEventListener('click', () => action(shown));
    return button;
  }

  async module(id) {
    const { ok, data } = await get('api/module?id=' + id);
    if (!ok) return this.problem(data.error);
    this.shown = { kind: 'module', id, path: data.path };
    const p = this.panel;
    p.replaceChildren();
    this.heading(data.path);
    table(p, 'Module', [['class', data.className], ['id', data.id]], (tr, [k, v]) => { cell(tr, k); cell(tr, v, 'value'); });
    table(p, 'Parameters', data.parameters, (tr, par) => { cell(tr, par.name); cell(tr, par.value, 'value'); });
    table(p, 'Gates', data.gates, (tr, g) => { cell(tr, g.name); cell(tr, g.connectedTo === null ? 'not connected' : '\u2192 ' + g.connectedTo, 'value'); });
    const watches = table(p, 'Watches', data.watches, (tr, w) => { tr.dataset.watch = w.name; cell(tr, w.name); cell(tr, w.value, 'value'); });
    this.name(watches, 'watches');
    this.onShown(this.shown);
  }

  async message(id) {
    const { ok, data } = await get('api/message?id=' + id);
    if (!ok) return this.problem(data.error);
    this.showMessage(data);
  }

  // The connection that leaves gate `gate` (its full name, or an inout
  // gate's base name for its output half) of module `moduleId`.
  async connection(moduleId, gate) {
    const { ok, data } = await get(`api/connection?module=${moduleId}&gate=${encodeURIComponent(gate)}`);
    if (!ok) return this.problem(data.error);
    this.shown = { kind: 'connection', id: moduleId, gate, path: data.gate };
    const p = this.panel;
    p.replaceChildren();
    this.heading('connection from ' + data.gate);
    if (!data.connections.length) this.note('no connection leaves this gate');
    this.way(data.connections, '');
    if (data.back) this.way(data.back, 'back: ');
    this.onShown(this.shown);
  }

  // The connections of one way, each with its channel or said to have none.
  way(connections, prefix) {
    const p = this.panel;
    for (const c of connections) {
      table(p, `${prefix}${c.from} \u2192 ${c.to}`, [['display string', c.displayString]], (tr, [k, v]) => { cell(tr, k); cell(tr, v, 'value'); });
      if (!c.channel) {
        this.note('plain connection, no channel').classList.add('plain-connection');
        continue;
      }
      const rows = [['channel', c.channel.path], ['type', c.channel.nedType], ['class', c.channel.className]];
      const channel = table(p, 'Channel', rows, (tr, [k, v]) => { cell(tr, k); cell(tr, v, 'value'); });
      channel.classList.add('channel');
      const parameters = table(p, 'Channel parameters', c.channel.parameters, (tr, par) => { tr.dataset.parameter = par.name; cell(tr, par.name); cell(tr, par.value, 'value'); });
      parameters.classList.add('channel-parameters');
    }
  }

  note(text) {
    const note = document.createElement('p');
    note.className = 'hint';
    note.textContent = text;
    this.panel.appendChild(note);
    return note;
  }

  // An edit's error shows under the field it is about.
  showMessage(data, error = '', errorField = null) {
    this.shown = { kind: 'message', id: data.id };
    const p = this.panel;
    p.replaceChildren();
    this.heading(`(${data.className}) ${data.name}  id=${data.id}`);
    const problem = this.name(document.createElement('div'), 'field-error');
    problem.textContent = error;
    table(p, 'Fields', data.fields, (tr, f) => {
      tr.dataset.field = f.name;
      cell(tr, f.name, f.declaredBy === data.className ? '' : 'base').title = 'declared by ' + f.declaredBy;
      cell(tr, f.type, 'type');
      const value = cell(tr, f.editable ? '' : f.value, 'value');
      if (f.editable) value.appendChild(this.editor(data.id, f));
      if (f.items) value.replaceChildren(itemList(f.items));
      if (f.name === errorField) value.appendChild(problem);
    });
    if (!problem.isConnected) p.appendChild(problem);
    this.onShown(this.shown);
  }

  editor(messageId, field) {
    const input = document.createElement('input');
    input.value = field.value;
    input.name = field.name;
    input.addEventListener('keydown', async (event) => {
      if (event.key !== 'Enter') return;
      const { ok, data } = await post('api/field', { message: messageId, field: field.index, value: input.value });
      if (ok) return this.showMessage(data);
      const again = await get('api/message?id=' + messageId);
      if (again.ok) this.showMessage(again.data, data.error, field.name);
      else this.problem(data.error);
    });
    return input;
  }

  problem(text) {
    const p = this.name(document.createElement('p'), 'field-error');
    p.textContent = text;
    this.panel.replaceChildren(p);
    this.shown = null;
  }

  // What is shown may have changed after events ran.
  // Not while the user is typing into one of its fields.
  async refresh() {
    if (!this.shown || this.panel.contains(document.activeElement)) return;
    if (this.shown.kind === 'module') await this.module(this.shown.id);
    else if (this.shown.kind === 'connection') await this.connection(this.shown.id, this.shown.gate);
    else await this.message(this.shown.id);
  }

  // Another run was set up: nothing of the old one is shown.
  clear() {
    this.shown = null;
    this.panel.replaceChildren();
    this.note('Click a module or a message to inspect it; double-click a compound module to open it.');
    this.onShown({ kind: null });
  }
}
