// Requests to the program that serves this page. Paths are relative, so
// they keep the run's token that the page's own address starts with.
export async function get(path) {
  const response = await fetch(path);
  return { ok: response.ok, data: await response.json() };
}

export async function post(path, params = {}) {
  const response = await fetch(path, { method: 'POST', body: new URLSearchParams(params) });
  return { ok: response.ok, data: await response.json() };
}
