<?xml version="1.0" encoding="UTF-8"?>
<!-- Grandfather's portrait up close: the four symbols on the plate of its
     frame, in order, are the wall safe's combination. Its close button
     "border/close", or a click beside it, closes the close-up. -->
<resources>
	<resource name="location2_portrait" type="scene_resource">
		<geometry name="inside" model="location2_portrait_large" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 272 150 30"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 680 618 10"/>
		</object>
	</resource>
</resources>
