// "Set up a run": the configurations of the ini files with their
// descriptions (as the command line's -a lists them), the runs of the one
// chosen with their iteration variables, and whether the run shown is first
// concluded as its end would conclude it (finish() and its results). A
// choice the program refuses, or a run whose network fails to build, is
// explained in the dialog, which stays open for another choice.
import { get } from './api.js';

export class RunSetUp {
  // setUp(params) sends the choice and resolves to { ok, data }.
  constructor(dialog, setUp) {
    this.dialog = dialog;
    this.setUp = setUp;
    this.configs = [];
    this.part = (name) => dialog.querySelector('.setup-' + name);
    this.part('config').addEventListener('change', () => this.showRuns());
    this.part('run').addEventListener('change', () => this.showVariables());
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
    this.part('run').replaceChildren(...config.runs.map((r) => new Option(`#${r.run}`, r.run)));
    this.part('run').value = config.runs.some((r) => r.run === runNumber) ? runNumber : 0;
    this.part('more').textContent = config.runs.length < config.runCount ? `(the first ${config.runs.length} of ${config.runCount} runs)` : '';
    this.showVariables();
  }

  showVariables() {
    const config = this.chosen();
    const run = config && config.runs.find((r) => r.run === Number(this.part('run').value));
    this.part('variables').textContent = run ? run.variables : '';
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
