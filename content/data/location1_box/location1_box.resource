<?xml version="1.0" encoding="UTF-8"?>
<!-- The toolbox opened, over the workshop: its close button "border/close",
     or a click beside it, closes it. -->
<resources>
	<resource name="location1_box" type="scene_resource">
		<geometry name="inside" model="location1_box_inside" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 128 144 30"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 828 560 10"/>
		</object>
	</resource>
</resources>
