// The object tree: the shown module's submodules, each opening (when
// unfolded) onto its gates (with the channel of the connection that leaves
// each) and its own submodules at any depth, and the scheduled events. A name inspects its object. What a branch holds is
// read when it is unfolded, so that a network of any size costs only the
// branches looked at; long lists show their first entries.
import { get } from './api.js';
import { expandNetwork } from './networkdescription.js';

const LISTED = 500;

// An object's name, which inspects it when clicked (without folding its branch).
function objectName(text, onInspect) {
  const name = document.createElement('span');
  name.className = 'object-name';
  name.textContent = text;
  if (onInspect) name.addEventListener('click', (event) => { event.preventDefault(); onInspect(); });
  return name;
}

function item(list, text, onInspect) {
  const li = document.createElement('li');
  li.appendChild(objectName(text, onInspect));
  list.appendChild(li);
  return li;
}

// A branch whose entries fill(list) adds the first time it is unfolded, or
// each time when they are `fresh` (they change as the run goes on).
function branch(list, text, onInspect, fill, fresh = false) {
  const li = document.createElement('li');
  const details = document.createElement('details');
  const summary = document.createElement('summary');
  summary.appendChild(objectName(text, onInspect));
  const inner = document.createElement('ul');
  details.append(summary, inner);
  details.addEventListener('toggle', () => {
    if (!details.open || (inner.childElementCount && !fresh)) return;
    inner.replaceChildren();
    fill(inner);
  });
  li.appendChild(details);
  list.appendChild(li);
  return details;
}

function listed(list, entries, add) {
  for (const e of entries.slice(0, LISTED)) add(e);
  if (entries.length > LISTED) item(list, `\u2026 and ${entries.length - LISTED} more (find them by path)`).classList.add('object-more');
}

export class ObjectTree {
  constructor(section, list, inspector) {
    this.section = section;
    this.list = list;
    this.inspector = inspector;
  }

  toggle() { this.section.hidden = !this.section.hidden; }

  // The network (or compound module) the view shows, as its expanded description.
  show(network) {
    this.list.replaceChildren();
    const root = branch(this.list, network.network, network.parent === null ? null : () => this.inspector.module(network.id),
      (inner) => this.submodules(inner, network.modules));
    root.open = true;
    branch(this.list, 'scheduled events', null, (inner) => this.events(inner), true);
  }

  submodules(list, modules) {
    listed(list, modules, (m) => branch(list, m.name, () => this.inspector.module(m.id), (inner) => this.module(inner, m)));
  }

  async module(list, m) {
    const { ok, data } = await get('api/module?id=' + m.id);
    if (!ok) return item(list, data.error);
    branch(list, `gates (${data.gates.length})`, null, (inner) => listed(inner, data.gates, (g) => this.gate(inner, m, g)));
    if (m.submodules > 0) {
      const inside = await get('api/network?module=' + m.id);
      if (inside.ok) this.submodules(list, expandNetwork(inside.data).modules);
    }
  }

  // A gate that a connection leaves holds that connection: its channel, or
  // a plain connection; either inspects the connection's way.
  gate(list, m, g) {
    const text = `${g.name} ${g.connectedTo === null ? '(not connected)' : '\u2192 ' + g.connectedTo}`;
    if (!('channel' in g)) return item(list, text);
    const inspect = () => this.inspector.connection(m.id, g.name);
    return branch(list, text, null, (inner) => item(inner, g.channel === null ? 'plain connection, no channel' : `channel (${g.channel})`, inspect));
  }

  async events(list) {
    const { ok, data } = await get('api/events');
    if (!ok) return item(list, data.error);
    listed(list, data.events, (e) => item(list, `t=${e.arrivalTime} (${e.className}) ${e.name}`, () => this.inspector.message(e.id)));
  }
}
