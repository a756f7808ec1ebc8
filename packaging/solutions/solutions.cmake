# The solutions in this folder, each with the verdict it must get: the folder of a problem
# package's submissions/ it goes into.
set(DRAVOCHK_SOLUTIONS
    accepted=accepted
    greedy=wrong_answer
    wrap32=wrong_answer
    two-prices=wrong_answer
    negative-z=wrong_answer
    negative-s=wrong_answer
    overspend=wrong_answer
    exhaustive=time_limit_exceeded)
