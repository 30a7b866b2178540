<?xml version="1.0" encoding="UTF-8"?>
<!-- The toolbox opened, over the workshop: a click beside it closes it. -->
<resources>
	<resource name="location1_box" type="scene_resource">
		<geometry name="inside" model="location1_box_inside" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 128 144 30"/>
	</resource>
</resources>
