"""The module on threads: the GIL is released while computing, and calls on
several threads give what one thread gives."""

import threading
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import fcsens


def test_calls_on_threads_give_the_values_of_one_thread():
    backgrounds = [0.5, 1.5, 3.0, 6.0, 10.0, 20.0]
    alone = [fcsens.interval(np.arange(15), b).upper.tolist() for b in backgrounds]
    with ThreadPoolExecutor(max_workers=3) as pool:
        together = list(pool.map(lambda b: fcsens.interval(np.arange(15), b).upper.tolist(),
                                 backgrounds))
    assert together == alone


def test_python_runs_while_a_call_computes():
    # The call holds no GIL while it computes: this thread keeps counting
    # until the call returns. Were the GIL held, it could count only before
    # the call starts and after it ends.
    started = threading.Event()
    done = threading.Event()

    def compute():
        started.set()
        try:
            # The averaged likelihood: about half a second.
            fcsens.sensitivity([0.5, 1.5], efficiency_uncertainty=0.15, monotone=None)
        finally:
            done.set()

    worker = threading.Thread(target=compute)
    worker.start()
    started.wait()
    counted_while_computing = 0
    while not done.is_set():
        counted_while_computing += 1
        done.wait(0.001)
    worker.join()
    assert counted_while_computing >= 10
