// The simulation time at which the page draws messages on their way: a
// message sent at t1 that arrives at t2 is drawn at the share
// (now - t1) / (t2 - t1) of its link. The time is the run's, as its last
// status gave it, except while it moves on: during an animated run it goes
// from the time of the event just shown to the next event's during the
// pause after it, as the desktop GUI animates a message over its link's
// delay; a step moves it to the new time over a short while; fast runs and
// ended runs show their time as it is.
const STEP_MS = 300;

export class SimulationClock {
  constructor() {
    this.from = 0;
    this.to = 0;
    this.start = 0;
    this.duration = 0;
  }

  now(wall = performance.now()) {
    if (this.duration <= 0 || wall >= this.start + this.duration) return this.to;
    return this.from + (this.to - this.from) * Math.max(0, wall - this.start) / this.duration;
  }

  isMoving(wall = performance.now()) {
    return this.from !== this.to && wall < this.start + this.duration;
  }

  // From a status: the run's state, its time, the next event's time (null
  // for none), and the pause after a shown event in an animated run.
  follow(state, time, nextTime, pauseMs) {
    const wall = performance.now(), shown = this.now(wall);
    this.start = wall;
    if (state === 'running') {
      this.to = nextTime === null ? time : Math.max(nextTime, time);
      this.from = Math.min(Math.max(shown, time), this.to);
      this.duration = pauseMs;
    } else if (state === 'stopped' || state === 'step') {
      this.from = Math.min(shown, time);
      this.to = time;
      this.duration = STEP_MS;
    } else {
      this.from = this.to = time;
      this.duration = 0;
    }
  }
}
