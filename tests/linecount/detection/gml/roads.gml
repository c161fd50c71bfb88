<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember>
    <Road><gml:name>Main Street</gml:name></Road>
  </gml:featureMember>
</gml:FeatureCollection>
