// "Set up a run": the configurations of the ini files with their
// descriptions (as the command line's -a lists them), a run number of the
// one chosen with its iteration variables (any run of the configuration:
// the runs are read a page at a time, and the page around the number typed
// is offered as suggestions), and whether the run shown is first concluded
// as its end would conclude it (finish() and its results). A choice the
// program refuses, or a run whose network fails to build or whose NED
// files fail to load, is explained in the dialog, which stays open for
// another choice.
import { get } from './api.js';

const RUNS_PER_PAGE = 100;  // as the program sends them

export class RunSetUp {
  // setUp(params) sends the choice and resolves to { ok, data }.
  constructor(dialog, setUp) {
    this.dialog = dialog;
    this.setUp = setUp;
    this.configs = [];
    this.pages = new Map();  // "config/first run" -> that page's runs
    this.part = (name) => dialog.querySelector('.setup-' + name);
    this.part('config').addEventListener('change', () => this.showRuns());
    this.part('run').addEventListener('input', () => this.showVariables());
    this.part('cancel').addEventListener('click', () => dialog.close());
    dialog.querySelector('form').addEventListener('submit', (event) => {
      event.preventDefault();
      this.submit();
    });
  }

  isOpen() { return this.dialog.open; }

  // With `problem`, the dialog opens saying why the run shown is gone.
  async open(problem = '') {
    const { ok, data } = await get('api/configs');
    this.showProblem(ok ? problem : data.error);
    if (ok) {
      this.configs = data.configs;
      this.pages.clear();
      const select = this.part('config');
      select.replaceChildren(...this.configs.map((c) => {
        const option = new Option(`${c.name} (${c.runCount} ${c.runCount === 1 ? 'run' : 'runs'})`, c.name);
        option.title = c.description;
        return option;
      }));
      select.value = data.current.config;
      this.showRuns(data.current.run);
    }
    if (!this.dialog.open) this.dialog.showModal();
  }

  chosen() { return this.configs.find((c) => c.name === this.part('config').value); }

  showRuns(runNumber = 0) {
    const config = this.chosen();
    if (!config) return;
    this.part('description').textContent = config.description;
    const run = this.part('run');
    run.max = config.runCount - 1;
    run.value = runNumber < config.runCount ? runNumber : 0;
    this.part('more').textContent = `of ${config.runCount} (0 to ${config.runCount - 1})`;
    this.showVariables();
  }

  // The runs of the page `run` is on, read once per opening of the dialog.
  async pageOf(config, run) {
    const from = run - run % RUNS_PER_PAGE;
    const key = `${config}/${from}`;
    if (!this.pages.has(key)) {
      const { ok, data } = await get(`api/runs?config=${encodeURIComponent(config)}&from=${from}`);
      this.pages.set(key, ok ? data.runs : []);
    }
    return this.pages.get(key);
  }

  async showVariables() {
    const config = this.chosen();
    const text = this.part('run').value;
    const number = Number(text);
    const variables = this.part('variables');
    if (!config || text === '' || !Number.isInteger(number) || number < 0 || number >= config.runCount) {
      variables.textContent = config ? `no run #${text} (run numbers 0 to ${config.runCount - 1})` : '';
      return;
    }
    const runs = await this.pageOf(config.name, number);
    // An answer to an earlier number typed is not shown over a later one's.
    if (this.chosen() !== config || this.part('run').value !== text) return;
    const run = runs.find((r) => r.run === number);
    variables.textContent = run ? run.variables : '';
    document.getElementById(this.part('run').getAttribute('list'))
      .replaceChildren(...runs.map((r) => new Option(r.variables, r.run)));
  }

  showProblem(text) {
    this.part('problem').textContent = text;
    this.part('problem').hidden = !text;
  }

  async submit() {
    this.part('ok').disabled = true;
    const { ok, data } = await this.setUp({
      config: this.part('config').value, run: this.part('run').value, conclude: this.part('conclude').checked ? 'yes' : 'no',
    });
    this.part('ok').disabled = false;
    if (ok) this.dialog.close();
    else this.showProblem(data.error);
  }
}
