<?xml version="1.0" encoding="UTF-8"?>
<module name="catalog">
  <depends>core</depends>
</module>
