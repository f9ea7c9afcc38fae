// Requests to the program that serves this page. Paths are relative, so
// they keep the run's token that the page's own address starts with.
// A program that has ended answers nothing; that is an answer too.
async function request(path, options) {
  try {
    const response = await fetch(path, options);
    return { ok: response.ok, data: await response.json() };
  } catch (e) {
    return { ok: false, data: { error: 'the program does not answer: ' + e.message } };
  }
}

export const get = (path) => request(path);
export const post = (path, params = {}) => request(path, { method: 'POST', body: new URLSearchParams(params) });
// A POST whose body is text (sent as text/plain), such as a list of names.
export const postText = (path, text) => request(path, { method: 'POST', body: text });

// The run's records as they come, in batches (arrays), through the one
// connection that all pages of the run share (see streamworker.js).
export function followStream(onRecords) {
  const worker = new SharedWorker('streamworker.js', { name: 'stream' });
  worker.port.onmessage = (message) => onRecords(JSON.parse(message.data));
  addEventListener('pagehide', () => worker.port.postMessage('bye'));
  worker.port.start();
}
