# The solutions in this folder, each with the verdict it must get: the folder of a problem
# package's submissions/ it goes into. Each wrong one names its mistake in its first comment.
set(DRAVOCHK_SOLUTIONS
    accepted=accepted
    odd-spelling=accepted
    enumerate=accepted
    residues=accepted
    floor-sum=accepted
    greedy=wrong_answer
    greedy-smallest=wrong_answer
    greedy-then-search=wrong_answer
    greedy-sorted-input=wrong_answer
    dp-then-greedy=wrong_answer
    two-prices=wrong_answer
    two-smallest=wrong_answer
    wrap32=wrong_answer
    negative-z=wrong_answer
    abs-z=wrong_answer
    skip-negative-z=wrong_answer
    negative-s=wrong_answer
    negative-s-zero=wrong_answer
    negative-s-mod=wrong_answer
    overspend=wrong_answer
    no-fit-check=wrong_answer
    k-loop=wrong_answer
    exclusive-bound=wrong_answer
    off-by-one=wrong_answer
    from-one=wrong_answer
    count-cap=wrong_answer
    lost-counts=wrong_answer
    early-exit=wrong_answer
    early-exit-sorted=wrong_answer
    early-exit-dearest=wrong_answer
    exhaustive=time_limit_exceeded)
# The accepted ones use the checker's own search, so a package carries them joined into one file.
set(DRAVOCHK_JOINED_SOLUTIONS accepted odd-spelling)
