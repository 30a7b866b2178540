<?xml version="1.0" encoding="UTF-8"?>
<!-- The story's opening: a dark room that only frames the intro comics
     before the map leads to the workshop. Nothing in it takes clicks. -->
<resources>
	<resource name="intro" type="scene_resource">
		<object name="dark" ignore="true"/>
	</resource>
</resources>
