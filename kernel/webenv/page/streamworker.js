// One connection to the run's stream for every page of this run open in
// the browser: a browser opens only a few connections to one server, and a
// stream held by each page would soon take them all. The worker keeps the
// stream's messages (as the text that came, parsed by the pages), so that
// a page that opens or reloads later first gets the run so far: since the
// run was last set up, as what came before is no longer shown.
const KEPT_CHARACTERS = 64 * 1024 * 1024;
const MISSED = '[{"type":"missed"}]';
const ports = new Set();
let kept = [];
let keptCharacters = 0;
let dropped = false;
let source = null;

function broadcast(text) {
  for (const port of ports) port.postMessage(text);
}

function keep(text) {
  kept.push(text);
  keptCharacters += text.length;
  let drop = 0;
  while (keptCharacters > KEPT_CHARACTERS && drop < kept.length - 1) keptCharacters -= kept[drop++].length;
  if (drop > 0) {
    kept = kept.slice(drop);
    dropped = true;
  }
}

function forget() {
  kept = [];
  keptCharacters = 0;
  dropped = false;
}

function connect() {
  source = new EventSource('api/stream');
  source.onmessage = (message) => {
    // A record of another type can hold this text only quoted, as {\"type\".
    if (message.data.includes('{"type":"setup"')) forget();
    keep(message.data);
    broadcast(message.data);
    // The program ends: close rather than let the browser try to reconnect.
    if (message.data.endsWith('{"type":"closed"}]')) source.close();
  };
  source.onerror = () => {
    // Reconnecting would replay the whole run once more.
    source.close();
    const lost = '[{"type":"lost"}]';
    keep(lost);
    broadcast(lost);
  };
}

onconnect = (event) => {
  const port = event.ports[0];
  port.onmessage = (message) => { if (message.data === 'bye') ports.delete(port); };
  if (dropped) port.postMessage(MISSED);
  for (const text of kept) port.postMessage(text);
  ports.add(port);
  if (!source) connect();
};
