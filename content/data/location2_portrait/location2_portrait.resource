<?xml version="1.0" encoding="UTF-8"?>
<!-- Grandfather's portrait up close: the four symbols on the plate of its
     frame, in order, are the wall safe's combination. A click beside it
     closes the close-up. -->
<resources>
	<resource name="location2_portrait" type="scene_resource">
		<geometry name="inside" model="location2_portrait_large" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 272 150 30"/>
	</resource>
</resources>
