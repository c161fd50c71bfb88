<?xml version="1.0" encoding="UTF-8"?>
<resources>
  <item name="title">Demo</item>
</resources>
