<map version="1.0.1">
<node TEXT="Ideas">
<node TEXT="First"/>
<node TEXT="Second"/>
</node>
</map>
