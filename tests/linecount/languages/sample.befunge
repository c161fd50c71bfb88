>"olleh",,,,,@

v  <
> ^
